# The Debian package, made by `cpack -G DEB` in a Release build folder:
# the stripped calculator, its compressed manual page, in
# /usr/share/doc/infix-calc the copyright notice and the packaging changelog,
# and the lintian override that says why one tag does not apply.
include(gzipForInstall)

# The one place that names the generator: cpack and the package preset take it
# from here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME infix-calc)
set(CPACK_PACKAGE_VENDOR "The infix-calc developers")
set(CPACK_PACKAGE_CONTACT "The infix-calc developers <infix-calc@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console calculator that shows its working")
set(CPACK_PACKAGE_DESCRIPTION
    "For every line typed, infix-calc lists the tokens with their classes, rewrites
the expression in postfix (reverse Polish) order, and prints the value or says
why the expression is invalid. It reads decimal numerals, the operators + - * /
with the usual precedence, and parentheses.
.
At a terminal it offers line editing and recalls the lines typed in the same
run; through a pipe or a file it reads and prints plain lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Two builds of the same commit give the same package, byte for byte: the
# archives hold the members in name order, owned by root, as GNU tar (the
# format of dpkg-deb) writes them, with the modes that install() gives and
# every time stamp the time of the last commit (SOURCE_DATE_EPOCH, unless the
# environment already names one; the changelog's newest entry outside git),
# which cpack also puts in place of the time in its gzip headers. The
# compressed manual page and changelog carry no time of their own (gzip -n).
set(CPACK_DEBIAN_ARCHIVE_TYPE gnutar)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE no_commit ERROR_QUIET)
    endif()
    if(NOT GIT_FOUND OR NOT no_commit EQUAL 0)
        find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
        execute_process(
            COMMAND ${DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                -S Timestamp
            OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
# cpack runs the file below before it makes the package.
set(CPACK_INFIX_CALC_SOURCE_DATE_EPOCH ${source_date_epoch})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packageTime.cmake)

# The changelog's newest entry must name the version being packaged.
set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(debian_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS ${debian_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${CPACK_PACKAGE_NAME} \\(${debian_version}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not begin with an entry "
        "for ${debian_version}: ${changelog_top}")
endif()

# Debian's own files go in the package only, not in `cmake --install`.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME} debian)
gzip_for_install(${debian_dir}/changelog changelog.Debian debian_changelog)
install(FILES ${debian_dir}/copyright ${debian_changelog}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/lintian-overrides RENAME ${CPACK_PACKAGE_NAME}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

include(CPack)
