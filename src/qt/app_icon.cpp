// The game's icon: a small maze in perspective, built into the program.
#include "qt/app_icon.h"

namespace tessary::qt {

QIcon AppIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/tessary-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace tessary::qt
