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
# The changelog's form of the date, e.g. "Mon, 14 Dec 2026 12:00:00 +0000"; the day of the week
# by Sakamoto's rule (0 is Sunday).
if(NOT QM_RELEASE_DATE MATCHES "^([0-9]+)-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "QM_RELEASE_DATE \"${QM_RELEASE_DATE}\" is not YYYY-MM-DD")
endif()
set(qm_calendar_year ${CMAKE_MATCH_1})
set(qm_day ${CMAKE_MATCH_3})
math(EXPR qm_month_index "${CMAKE_MATCH_2} - 1")
set(qm_year ${qm_calendar_year})
if(qm_month_index LESS 2)  # the rule's year starts in March
  math(EXPR qm_year "${qm_year} - 1")
endif()
set(qm_month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET qm_month_offsets ${qm_month_index} qm_offset)
math(EXPR qm_weekday
  "(${qm_year} + ${qm_year} / 4 - ${qm_year} / 100 + ${qm_year} / 400 + ${qm_offset} + ${qm_day}) % 7")
set(qm_weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(qm_month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET qm_weekday_names ${qm_weekday} qm_weekday_name)
list(GET qm_month_names ${qm_month_index} qm_month_name)
set(QM_RELEASE_DATE_RFC2822
  "${qm_weekday_name}, ${qm_day} ${qm_month_name} ${qm_calendar_year} 12:00:00 +0000")

# The programs; the main one is built under the lower-case command name of the desktop's
# conventions (app/CMakeLists.txt).
install(TARGETS Quillmar2007 quillmar-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QM_MEDIUM_DB_FILES} DESTINATION ${QM_SHARE_FOLDER})

# Files made from templates: the version, the dates and the maker go in.
foreach(name quillmar2007.metainfo.xml copyright changelog quillmar2007.1 quillmar-export.1)
  configure_file(${qm_pkg_source}/${name}.in ${qm_pkg_build}/${name} @ONLY)
endforeach()
install(FILES ${qm_pkg_source}/quillmar2007.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${qm_pkg_build}/quillmar2007.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME ${QM_APPSTREAM_ID}.metainfo.xml)
install(FILES ${qm_pkg_build}/copyright DESTINATION ${qm_doc_dir})

# The changelog and the man pages go in compressed, without a name or a time in the header, and
# the icon, our drawing from the medium, also as PNGs of the usual sizes. They are made when
# installing (PackageFiles.cmake), so that only installing and packaging need gzip and
# rsvg-convert.
set(qm_icon_svg ${PROJECT_SOURCE_DIR}/medium/setup/quillmar2007.svg)
set(qm_icon_sizes 16 22 24 32 48 64 128 256)
install(CODE "
  set(QM_PKG_BUILD \"${qm_pkg_build}\")
  set(QM_COMPRESS \"changelog;quillmar2007.1;quillmar-export.1\")
  set(QM_ICON_SVG \"${qm_icon_svg}\")
  set(QM_ICON_SIZES \"${qm_icon_sizes}\")
  include(\"${qm_pkg_source}/PackageFiles.cmake\")")
install(FILES ${qm_pkg_build}/gz/changelog.gz DESTINATION ${qm_doc_dir})
install(FILES ${qm_pkg_build}/gz/quillmar2007.1.gz ${qm_pkg_build}/gz/quillmar-export.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(qm_icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${qm_icon_svg} DESTINATION ${qm_icons_dir}/scalable/apps)
foreach(size ${qm_icon_sizes})
  install(FILES ${qm_pkg_build}/icons/${size}x${size}/quillmar2007.png
    DESTINATION ${qm_icons_dir}/${size}x${size}/apps)
endforeach()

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
