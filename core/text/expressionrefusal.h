#pragma once

// Whether the matching engine refuses an expression as this program compiles
// it. Beside what QRegularExpression refuses, "\C" is: it matches one code
// unit of the engine's UTF-16 text, which splits a character beyond the
// basic plane in two (a replace of it would leave half a character in the
// document). The engine itself refuses it when told to, with its own reason,
// wherever the expression holds it (not in quoted text or a comment).

#include <QRegularExpression>
#include <QString>

struct ExpressionRefusal {
    bool refused = false;
    // Where the engine found the fault, in code units of the pattern.
    int offset = -1;
    // The engine's reason, as QRegularExpression gives its own.
    QString reason;
};

ExpressionRefusal refusalOf(const QRegularExpression& expression);
