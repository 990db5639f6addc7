#pragma once

#include "core/syntax/highlighter.h"

// A highlighter that counts the blocks it is asked to highlight, so that a
// test can tell a full pass from a local one.
class CountingHighlighter : public Highlighter
{
public:
    using Highlighter::Highlighter;
    int blocks = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        ++blocks;
        Highlighter::highlightBlock(text);
    }
};
