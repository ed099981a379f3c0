include_guard(GLOBAL)

find_program(GZIP gzip REQUIRED)

# Compresses SOURCE into the current build folder at build time, as
# NAME.gz, and puts that path in OUTPUT_VARIABLE for install(). -n leaves the
# name and the time out of the archive, so that builds of the same file
# match byte for byte; -9 as Debian wants it.
function(gzip_for_install source name output_variable)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzip_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${copy}.gz)
    set(${output_variable} ${copy}.gz PARENT_SCOPE)
endfunction()
