#pragma once

// A cursor place: line from 1, display column from 0.
struct LineColumn {
    int line = 1;
    int column = 0;
};
