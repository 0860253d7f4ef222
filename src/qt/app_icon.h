// The game's icon: a small maze in perspective, built into the program.
#pragma once

#include <QIcon>

namespace tessary::qt {

QIcon AppIcon();

}  // namespace tessary::qt
