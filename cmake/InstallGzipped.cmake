# install_gzipped(SOURCE DESTINATION [RENAME name]): installs SOURCE compressed with gzip -9n (no name, no time
# stamp), as Debian ships man pages and changelogs.
function(install_gzipped source destination)
    cmake_parse_arguments(ARG "" "RENAME" "" ${ARGN})
    get_filename_component(name ${source} NAME)
    if(ARG_RENAME)
        set(name ${ARG_RENAME})
    endif()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped
        COMMAND gzip -9n -c ${source} > ${output}
        DEPENDS ${source})
    string(MAKE_C_IDENTIFIER "gzip_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${output})
    if(TARGET installable)
        add_dependencies(installable ${target})
    endif()
    install(FILES ${output} DESTINATION ${destination})
endfunction()
