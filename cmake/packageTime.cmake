# Run by cpack before it makes a package: the time that every member of the
# package's archives bears (see debianPackage.cmake).
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_INFIX_CALC_SOURCE_DATE_EPOCH})
