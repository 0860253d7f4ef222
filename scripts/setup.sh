#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when they are missing.
# Extra package names given as arguments are installed too (the test steps that need more).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev zlib1g-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  xvfb xdotool x11-utils imagemagick
  fonts-wqy-microhei fontconfig
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  # Another program may hold the package manager (on a fresh desktop often the system's own
  # update service): apt then waits for it, up to ten minutes, and says whom it waits for.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  echo "(if another program is using the package manager, this waits for it, up to 10 minutes)"
  "${sudo_cmd[@]}" "${apt[@]}" update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" "${apt[@]}" install -y "${missing[@]}"
fi
