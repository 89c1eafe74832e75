# Run when installing (Package.cmake): makes the package's compressed and rendered files in the
# build tree's packaging folder. Given
#   QM_PKG_BUILD   that folder, holding the files configured from the templates
#   QM_COMPRESS    the names of the files there to compress into gz/<name>.gz
#   QM_ICON_SVG    the icon's drawing
#   QM_ICON_SIZES  the sizes of its PNGs, each rendered into icons/<size>x<size>/quillmar2007.png
find_program(QM_GZIP gzip REQUIRED)
find_program(QM_RSVG_CONVERT rsvg-convert REQUIRED)

file(MAKE_DIRECTORY ${QM_PKG_BUILD}/gz)
foreach(name ${QM_COMPRESS})
  file(COPY_FILE ${QM_PKG_BUILD}/${name} ${QM_PKG_BUILD}/gz/${name})
  # -n: no name or time in the header, so the same files give the same package.
  execute_process(COMMAND ${QM_GZIP} -9nf ${QM_PKG_BUILD}/gz/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

foreach(size ${QM_ICON_SIZES})
  set(folder ${QM_PKG_BUILD}/icons/${size}x${size})
  file(MAKE_DIRECTORY ${folder})
  execute_process(
    COMMAND ${QM_RSVG_CONVERT} -w ${size} -h ${size} -o ${folder}/quillmar2007.png ${QM_ICON_SVG}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
