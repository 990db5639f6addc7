/*
 * Translates the stored print settings into the PageSpec that the layout works from, and holds the
 * arithmetic of a print run. The functions keep no state and do not call each other; their results
 * meet in TextPrinter, which takes its initial paper from defaultPageSize() and loops over the
 * results of pageOrder() and copyPlan().
 */
#include "print/printsetup.h"

#include "core/settings/applook.h"
#include "core/settings/settings.h"
#include "print/printtemplate.h"

namespace PrintSetup {

PageSpec fromSettings(const Settings& s, const QString& filePath)
{
    PageSpec spec;
    spec.filePath = filePath;
    spec.dateFormat = QStringLiteral("yyyy/MM/dd");
    spec.headerRule = s.print_headline ? 0.5 : 0;
    spec.footerRule = s.print_footline ? 0.5 : 0;
    // In millimetres: a 10 point print font gives (10 + 4) * 0.35 = 4.9.
    const double band = (s.font_print.pointSize() + 4) * 0.35;
    spec.header = s.print_header;
    spec.footer = s.print_footer;
    // Text and band height are set only for a band that is switched on; otherwise both keep the
    // defaults of PageSpec.
    if (s.print_header) {
        spec.headerText = PrintTemplate::bandHtml(s.print_head_left, s.print_head_center, s.print_head_right);
        spec.headerSize = band;
    }
    if (s.print_footer) {
        spec.footerText = PrintTemplate::bandHtml(s.print_foot_left, s.print_foot_center, s.print_foot_right);
        spec.footerSize = band;
    }
    // The fixed parts are added to the user's values: a setting of 5 becomes 7 mm at the top and
    // 15 mm at the left.
    spec.topMargin = s.print_top_margin + 2;
    spec.leftMargin = s.print_left_margin + 10;
    spec.rightMargin = s.print_right_margin + 10;
    spec.bottomMargin = s.print_bottom_margin + 2;
    spec.lineNumbers = s.print_lineno;
    spec.lineNumberSpaces = s.print_linenozero;
    spec.columns = s.print_columnlayout ? 2 : 1;
    spec.tabWidth = s.tabcolm;
    spec.font = AppLook::unshaped(s.font_print);
    return spec;
}

QPageSize::PageSizeId defaultPageSize(QLocale::Country country)
{
    switch (country) {
    case QLocale::AnyCountry:
    case QLocale::Canada:
    case QLocale::UnitedStates:
    case QLocale::UnitedStatesMinorOutlyingIslands:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

Copies copyPlan(int copies, bool collate)
{
    // Zero or negative counts give one copy. Only one of the two fields is raised and the other
    // stays 1, so document * page is always n.
    const int n = qMax(1, copies);
    Copies plan;
    if (collate)
        plan.document = n;
    else
        plan.page = n;
    return plan;
}

QVector<int> pageOrder(int pageCount, int from, int to, bool reversed)
{
    int first = 1;
    int last = pageCount;
    // A single open end is filled in: of 10 pages, from 3 with to 0 gives 3 to 10.
    if (from > 0 || to > 0) {
        first = qBound(1, from > 0 ? from : 1, pageCount);
        // The lower bound is first, so a range the wrong way round shrinks to one page: from 8 to
        // 5 of 10 prints page 8.
        last = qBound(first, to > 0 ? to : pageCount, pageCount);
    }
    QVector<int> pages;
    for (int p = first; p <= last; ++p)
        pages.append(p);
    if (reversed)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

}  // namespace PrintSetup
