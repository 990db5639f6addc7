#pragma once

// How the print commands turn the print settings into a page description,
// and the small rules of a print run: the default paper, the copies and the
// order of the pages.

#include "print/pagegeometry.h"

#include <QLocale>
#include <QPageSize>
#include <QVector>

class Settings;

namespace PrintSetup {

// The page description of the print commands for a document at filePath
// (empty for an unnamed one): header and footer from the three texts each,
// band height (print font's point size + 4) x 0.35 mm, rules of 0.5 points,
// margins of the settings plus 2 mm at the top and bottom and 10 mm at the
// sides, date "yyyy/MM/dd".
PageSpec fromSettings(const Settings& settings, const QString& filePath);

// Letter for the USA, Canada, the US Minor Outlying Islands and no
// particular country; A4 elsewhere.
QPageSize::PageSizeId defaultPageSize(QLocale::Country country);

// Copies made by this program (a printer that makes copies itself reports
// one). Collated: the whole document again for each copy (1 2 3, 1 2 3);
// else each page repeated (1 1, 2 2, 3 3).
struct Copies {
    int document = 1;
    int page = 1;
};
Copies copyPlan(int copies, bool collate);

// The pages to print (1-based) in printing order. from and to are the
// dialog's range (both 0: every page), clamped to the document; reversed
// prints the last page first. Every page shows its own lines and number
// whatever the range and order.
QVector<int> pageOrder(int pageCount, int from, int to, bool reversed);

}  // namespace PrintSetup
