# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Cross-building on Debian for the processor that the including toolchain file
# sets, with Debian's cross compiler (g++-TRIPLET-linux-gnu) and the target's
# libraries installed beside the machine's own by multiarch
# (dpkg --add-architecture ARCH; qt6-base-dev:ARCH next to qt6-base-dev).
# Qt's tools (moc, rcc, uic) are the machine's own. The programs built, the
# tests and the build-time icon converter, run under QEMU user emulation,
# which is called by name: no binfmt_misc handler is needed.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)
set(QT_HOST_PATH /usr)
# -L /: the target's dynamic loader and libraries are the multiarch ones in /.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR}-static;-L;/)
