# The desktop that nobody sits at: dialogs that answer by themselves and a shell that starts
# nothing, for the child programs, the screenshots and the benchmarks as for the tests. The
# guide's build makes it too when the tests are not built, for its screenshot program.
add_library(qm_fake_desktop STATIC ${CMAKE_CURRENT_LIST_DIR}/AnsweringDialogs.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/RecordingShell.cpp)
target_link_libraries(qm_fake_desktop PUBLIC qm_platform qm_platform_gui)
target_include_directories(qm_fake_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
qm_warnings(qm_fake_desktop)
