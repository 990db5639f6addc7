#pragma once

// The program's compiled-in resources (the icons under ":/icon/").
//
// They are linked from a static library, where nothing registers them by
// itself: every program or test that shows an icon calls this before the
// first icon is loaded. Further calls do nothing.
void initTavrinResources();
