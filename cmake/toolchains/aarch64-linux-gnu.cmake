# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) and the arm64
# multiarch packages of the libraries (libsqlite3-dev:arm64 and so on); what it builds runs
# under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the headers are shared in /usr/include, the libraries and their CMake and
# pkg-config files lie in /usr/lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The programs run with the cross toolchain's C and C++ runtime from /usr/aarch64-linux-gnu,
# its dynamic loader and its C library together (a loader of one glibc build with the C
# library of another hangs at the first new thread); the other libraries come from the
# multiarch packages in /usr/lib/aarch64-linux-gnu.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
