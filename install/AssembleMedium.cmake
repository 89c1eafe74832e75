# Lays out the distribution medium. Called by the `distribution` target with
#   MEDIUM     the folder to fill (made anew)
#   INSTALLER  the Install program
#   PROGRAM    the main program, or empty when it is not built
#   TABLES     the folder holding the five register tables, or empty when they are not built
#   SOURCE     the medium/ folder of the source tree (install.txt, setup/)
file(REMOVE_RECURSE ${MEDIUM})
file(MAKE_DIRECTORY ${MEDIUM}/Quillmar2007/DB ${MEDIUM}/Setup)

file(COPY ${INSTALLER} DESTINATION ${MEDIUM})
file(COPY ${SOURCE}/install.txt DESTINATION ${MEDIUM})
file(COPY ${SOURCE}/setup/setup ${SOURCE}/setup/quillmar2007.svg DESTINATION ${MEDIUM}/Setup)

# The install list can only copy names with a dot in them, so the program travels as
# "Quillmar2007.bin"; the desktop menu entry starts it under that name.
if(PROGRAM)
  file(COPY_FILE ${PROGRAM} ${MEDIUM}/Quillmar2007/Quillmar2007.bin)
else()
  message(WARNING "The main program is not built yet; the medium goes without it.")
endif()

if(TABLES)
  foreach(table customer.db stock.db Details.db Firm.db currency.db)
    if(EXISTS ${TABLES}/${table})
      file(COPY ${TABLES}/${table} DESTINATION ${MEDIUM}/Quillmar2007/DB)
    else()
      message(WARNING "The register table ${table} is missing from ${TABLES}.")
    endif()
  endforeach()
else()
  message(WARNING "The register tables are not built yet; the medium goes without them.")
endif()
