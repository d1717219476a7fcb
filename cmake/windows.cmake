# The Windows program (cross-built by tools/windows.sh): a windowed program with its icon and
# version information; it prints to the console it was started from (console::attach...).
set_target_properties(marvoda PROPERTIES WIN32_EXECUTABLE ON)
string(REPLACE "." "," MARVODA_VERSION_COMMAS "${MARVODA_VERSION}.0")
set(marvoda_ico ${PROJECT_BINARY_DIR}/marvoda.ico)
# Drawn by the program's own icon tool, run through the emulator (Wine) like the tests.
add_custom_command(OUTPUT ${marvoda_ico}
  COMMAND marvoda-render-icon --ico ${marvoda_ico} 16 24 32 48 64 256
  DEPENDS marvoda-render-icon
  COMMENT "Drawing the program's Windows icon")
# The program is defined in src/: a target here makes the icon before its resource is compiled.
add_custom_target(marvoda_icon DEPENDS ${marvoda_ico})
add_dependencies(marvoda marvoda_icon)
configure_file(${PROJECT_SOURCE_DIR}/tools/windows/marvoda.rc.in ${PROJECT_BINARY_DIR}/marvoda.rc @ONLY)
set_source_files_properties(${PROJECT_BINARY_DIR}/marvoda.rc PROPERTIES OBJECT_DEPENDS ${marvoda_ico})
target_sources(marvoda PRIVATE ${PROJECT_BINARY_DIR}/marvoda.rc)
