#pragma once

#include <QString>

// A history name as it goes into file names ("input" + name + ".ini",
// "input_" + name + ".help"): letters, digits, "-" and "_" stay, every other
// character is percent-encoded, so no name reaches outside its folder.
QString historyFileName(const QString& name);
