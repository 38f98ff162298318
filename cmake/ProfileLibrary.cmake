# The settings file's text, Qt-free: the window links it, and the fuzzing build links it alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)
add_library(profile STATIC
    ${PROJECT_SOURCE_DIR}/app/ProfileText.h ${PROJECT_SOURCE_DIR}/app/ProfileText.cpp
    ${PROJECT_SOURCE_DIR}/app/RowList.h ${PROJECT_SOURCE_DIR}/app/RowList.cpp)
target_include_directories(profile PUBLIC ${PROJECT_SOURCE_DIR})
# Debian builds SimpleIni's templates into its library with ICU conversion; the header must agree.
target_compile_definitions(profile PRIVATE SI_CONVERT_ICU)
target_link_libraries(profile PRIVATE PkgConfig::SIMPLEINI ostrel_warnings)
