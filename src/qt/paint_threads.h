// The threads Qt's painting splits its large fills over, made once at the start.
#pragma once

namespace tessary::qt {

// Starts every thread of the pool Qt paints with (QThreadPool::globalInstance() in Qt 6.4) and
// keeps them for the program's life. Called once, right after the QApplication exists, on its
// thread. Returns false when not one of them could be made: the window could not paint then.
bool StartPaintThreads();

}  // namespace tessary::qt
