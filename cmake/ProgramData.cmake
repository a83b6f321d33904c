# corvane_program_data(<target> <folder>)
#
# Copies the program's read-only data (today the scene's shaders) into
# <folder>/Data, where the program looks for it: beside the executable, or in
# the working folder of the tests. <folder> may be a generator expression.
function(corvane_program_data target folder)
    file(GLOB shaders CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scene/Shaders/*)
    add_custom_target(${target} ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/Data/Shaders
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${shaders} ${folder}/Data/Shaders
        VERBATIM)
endfunction()
