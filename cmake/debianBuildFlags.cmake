# Compiles and links everything with the flags that Debian builds every
# package with: those of dpkg-buildflags, with all the hardening it knows
# (the stack protector, _FORTIFY_SOURCE, format checks, read-only relocations
# and immediate binding; PIE is the compiler's default). Its
# -ffile-prefix-map writes the source folder, and the build folder below it,
# as "." into the debug information, so that where the tree stands leaves
# no trace in the binary.
include_guard(GLOBAL)

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
endforeach()
message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
add_link_options(${debian_LDFLAGS})
