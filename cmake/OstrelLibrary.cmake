# ostrel_library(NAME SOURCES...): the folder's static library, named after the folder. Its public include
# interface is a folder of its own in the build tree that holds only NAME/, so `#include "NAME/..."` works for
# the library and whatever links it, and for nothing else: a folder cannot reach one it does not link.
function(ostrel_library name)
    add_library(${name} STATIC ${ARGN})
    add_library(Ostrel::${name} ALIAS ${name})
    # The audio module links the libraries under the sound into a shared object.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # The layers under the window are Qt-free: Qt's project set-up would run moc over them all the same.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set(interface ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${interface})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${interface}/${name} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${interface})
    target_link_libraries(${name} PRIVATE ostrel_build_options)
endfunction()
