# corvane_program_data(<target> <folder>)
#
# Copies the program's read-only data (the scene's shaders, and the release
# notes in program_data/) into <folder>/Data and <folder>/Documentation, where
# the program looks for them: beside the executable, or in the working folder
# of the tests. <folder> may be a generator expression.
function(corvane_program_data target folder)
    file(GLOB shaders CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scene/Shaders/*)
    file(GLOB documentation CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/program_data/Documentation/*)
    add_custom_target(${target} ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/Data/Shaders
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${shaders} ${folder}/Data/Shaders
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/Documentation
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${documentation} ${folder}/Documentation
        VERBATIM)
endfunction()
