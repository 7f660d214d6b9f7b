# Builds a MIME database from our package alone and checks that it knows the design type
# by its file pattern. Run with -DSOURCE=<package> -DTOOL=<update-mime-database> -DFOLDER=<scratch>.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/packages)
configure_file(${SOURCE} ${FOLDER}/packages/caldrix.xml COPYONLY)
execute_process(COMMAND ${TOOL} -V ${FOLDER} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR out MATCHES "[Ww]arning|[Ee]rror")
  message(FATAL_ERROR "update-mime-database refused the package:\n${out}")
endif()
file(READ ${FOLDER}/globs2 globs)
if(NOT globs MATCHES "application/x-caldrix-design:\\*\\.oyp")
  message(FATAL_ERROR "The design type's pattern is missing from the database:\n${globs}")
endif()
file(REMOVE_RECURSE ${FOLDER})
