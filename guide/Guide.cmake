# The user guide: guide/guide.md turned into HTML by pandoc, with pictures of the real screens
# made by the screenshot program on a virtual X display, both in <build>/guide. F1 in the
# program opens that page (gui/program/GuideKey), and the package installs it.
include(GNUInstallDirs)
find_program(QM_PANDOC pandoc REQUIRED)
find_program(QM_XVFB_RUN xvfb-run REQUIRED)

set(QM_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/guide/guide.md)
set(QM_GUIDE_BUILD ${PROJECT_BINARY_DIR}/guide)
set(QM_GUIDE_HTML ${QM_GUIDE_BUILD}/index.html)
set(QM_GUIDE_PICTURES ${QM_GUIDE_BUILD}/pictures)
set(qm_guide_install ${CMAKE_INSTALL_DATADIR}/doc/quillmar2007/guide)

# The screenshot program is built with the tests' screenshots folder; a build without it
# (the package's) builds it from there all the same.
if(NOT TARGET qm_screenshots)
  if(NOT TARGET qm_fake_desktop)
    include(${PROJECT_SOURCE_DIR}/tests/support/FakeDesktop.cmake)
  endif()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/screenshots ${QM_GUIDE_BUILD}/screenshot-program)
endif()

# The pictures are made again whenever the program changes, so the guide never shows a screen
# the program no longer has. Not a test run: leaks of the X libraries are not looked for.
add_custom_command(
  OUTPUT ${QM_GUIDE_BUILD}/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QM_GUIDE_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
          ${QM_XVFB_RUN} -a -s "-screen 0 1280x1260x24"
          $<TARGET_FILE:qm_screenshots> ${QM_GUIDE_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E touch ${QM_GUIDE_BUILD}/pictures.stamp
  DEPENDS qm_screenshots
  COMMENT "Pictures of the screens for the user guide"
  VERBATIM)

add_custom_command(
  OUTPUT ${QM_GUIDE_HTML} ${QM_GUIDE_BUILD}/guide.css
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/guide/guide.css ${QM_GUIDE_BUILD}/guide.css
  COMMAND ${QM_PANDOC} --from=markdown --to=html5 --standalone --toc --toc-depth=1
          --metadata=lang:bg --css=guide.css --output=${QM_GUIDE_HTML} ${QM_GUIDE_SOURCE}
  DEPENDS ${QM_GUIDE_SOURCE} ${PROJECT_SOURCE_DIR}/guide/guide.css ${QM_GUIDE_BUILD}/pictures.stamp
  COMMENT "The user guide in HTML"
  VERBATIM)
add_custom_target(qm_guide ALL DEPENDS ${QM_GUIDE_HTML})

# The program finds the installed guide from its own folder, as it finds its empty registers.
file(RELATIVE_PATH qm_guide_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${qm_guide_install})
target_sources(qm_screens PRIVATE ${PROJECT_SOURCE_DIR}/gui/program/GuideKey.cpp)
target_compile_definitions(qm_screens PRIVATE QM_GUIDE_FROM_BIN="${qm_guide_from_bin}")

install(FILES ${QM_GUIDE_HTML} ${QM_GUIDE_BUILD}/guide.css DESTINATION ${qm_guide_install})
install(DIRECTORY ${QM_GUIDE_PICTURES}/ DESTINATION ${qm_guide_install}/pictures
        FILES_MATCHING PATTERN "*.png")
