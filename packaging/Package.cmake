# The Debian package: `cmake --build <build> --target package` makes
# quillmar2007_<version>_amd64.deb in the build folder. Installed files land below /usr.
include(GNUInstallDirs)

set(QM_RELEASE_DATE "2026-12-14")  # the date of this version, for the changelog and man pages
set(qm_pkg_source ${CMAKE_CURRENT_LIST_DIR})
set(qm_pkg_build ${PROJECT_BINARY_DIR}/packaging)
set(qm_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillmar2007)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

string(REGEX MATCH "[^ ,]+@[^ ,]+" qm_maker_email "${QM_MAKER_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM_MAKER_NAME} <${qm_maker_email}>")
string(SUBSTRING "${QM_RELEASE_DATE}" 0 4 QM_COPYRIGHT_YEAR)
# The AppStream id is the maker's web domain reversed, then the program's name.
string(REGEX REPLACE "^[a-z]+://(www\\.)?([^/:]+).*$" "\\2" qm_maker_domain "${QM_MAKER_SITE_URL}")
string(REPLACE "." ";" qm_domain_parts "${qm_maker_domain}")
list(REVERSE qm_domain_parts)
list(JOIN qm_domain_parts "." QM_APPSTREAM_ID)
string(APPEND QM_APPSTREAM_ID ".quillmar2007")
execute_process(COMMAND date -u -R -d "${QM_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE QM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The program, under the lower-case command name of the desktop's conventions.
install(TARGETS Quillmar2007 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "file(RENAME
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Quillmar2007\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillmar2007\")")
install(FILES ${QM_MEDIUM_DB_FILES} DESTINATION ${QM_SHARE_FOLDER})

# Files made from templates: the version, the dates and the maker go in.
foreach(name quillmar2007.metainfo.xml copyright changelog quillmar2007.1 quillmar-export.1)
  configure_file(${qm_pkg_source}/${name}.in ${qm_pkg_build}/${name} @ONLY)
endforeach()
install(FILES ${qm_pkg_source}/quillmar2007.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${qm_pkg_build}/quillmar2007.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME ${QM_APPSTREAM_ID}.metainfo.xml)
install(FILES ${qm_pkg_build}/copyright DESTINATION ${qm_doc_dir})

# The changelog and the man pages go in compressed, without a name or a time in the header.
find_program(QM_GZIP gzip REQUIRED)
set(qm_compressed)
foreach(name changelog quillmar2007.1 quillmar-export.1)
  add_custom_command(
    OUTPUT ${qm_pkg_build}/gz/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${qm_pkg_build}/${name} ${qm_pkg_build}/gz/${name}
    COMMAND ${QM_GZIP} -9nf ${qm_pkg_build}/gz/${name}
    DEPENDS ${qm_pkg_build}/${name}
    VERBATIM)
  list(APPEND qm_compressed ${qm_pkg_build}/gz/${name}.gz)
endforeach()
install(FILES ${qm_pkg_build}/gz/changelog.gz DESTINATION ${qm_doc_dir})
install(FILES ${qm_pkg_build}/gz/quillmar2007.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon: our drawing from the medium, and PNGs of the usual sizes rendered from it.
set(qm_icon_svg ${PROJECT_SOURCE_DIR}/medium/setup/quillmar2007.svg)
set(qm_icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${qm_icon_svg} DESTINATION ${qm_icons_dir}/scalable/apps)
find_program(QM_RSVG_CONVERT rsvg-convert REQUIRED)
set(qm_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${qm_pkg_build}/icons/${size}x${size}/quillmar2007.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${QM_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${qm_icon_svg}
    DEPENDS ${qm_icon_svg}
    VERBATIM)
  list(APPEND qm_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${qm_icons_dir}/${size}x${size}/apps)
endforeach()
add_custom_target(qm_package_files ALL DEPENDS ${qm_compressed} ${qm_icon_pngs})

# quillmar-export comes from a folder that may be read after this file, or not yet exist; the
# rule is therefore made once the whole project has been read.
function(qm_install_export_command)
  if(TARGET quillmar-export)
    install(TARGETS quillmar-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${qm_pkg_build}/gz/quillmar-export.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qm_install_export_command)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar2007)
set(CPACK_PACKAGE_VENDOR ${QM_MAKER_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QM_MAKER_SITE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invoicing for small Bulgarian firms")
set(CPACK_PACKAGE_DESCRIPTION [=[Quillmar 2007 makes invoices and proforma invoices on a bilingual Bulgarian
and English A4 page, with the VAT, the totals and the amount in words, prints
them and keeps a picture and a PDF of every printed page. It keeps registers
of the own firms, customers, goods with their stock, bank accounts and
currencies.]=])
# The libraries come from dpkg-shlibdeps. The SQLite driver of Qt is a plug-in, loaded at run
# time, which dpkg-shlibdeps cannot see, nor Qt's Bulgarian translations of its own dialogs,
# read at start-up; the pages are laid out in Arial's metrics, which Liberation Sans matches
# where Arial is not installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n")
# The server driver is loaded only for a start folder that names a server ("server.txt").
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, libqt6sql6-psql")
include(CPack)
