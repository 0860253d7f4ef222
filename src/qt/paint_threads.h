// The threads Qt's painting splits its large fills over, made once at the start.
#pragma once

namespace tessary::qt {

// Starts every thread of the pool Qt paints with (QThreadPool::globalInstance() in Qt 6.4) and
// keeps them for the program's life. Called once, right after the QApplication exists, on its
// thread. Returns false when one of them could not be made: Qt counts that thread as busy for
// ever, so that its QApplication would wait for it at the end, and the program must end without
// destroying it.
bool StartPaintThreads();

}  // namespace tessary::qt
