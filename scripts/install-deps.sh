#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quiet and quick
# when everything is already there; runs apt-get update only when something
# has to be installed.
set -euo pipefail

# The optimised build uses GCC; the sanitized build and the fuzz targets use
# Clang, whose AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
# runtimes Debian ships in libclang-rt-14-dev.
packages=(g++ clang libclang-rt-14-dev cmake make ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libfftw3-dev libopenblas-dev clang-tools)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
