# cmake -DUNHOOKED=<executable> -DLIBRARY_DIR=<lib folder> [-DHOOKED=<executable>] -P NoTestHooks.cmake
#
# Fails when the executable built without the test hooks, or any library of
# the application folder, holds the name of one of the hooks' environment
# variables, or when the hooked executable lacks one (then the search itself
# would be broken).
set(VARIABLES
    TAVRINE_TEST_OPEN_DIALOG TAVRINE_TEST_MESSAGES TAVRINE_TEST_QUIT_WHEN_SHOWN TAVRINE_TEST_MENU_CHOICES
    TAVRINE_TEST_SOUNDS TAVRINE_UPDATE_URL)

# The printable strings of `file` that mention TAVRINE_, in `out`.
function(names_in file out)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} does not exist")
    endif()
    file(STRINGS "${file}" found REGEX "TAVRINE_")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB libraries "${LIBRARY_DIR}/*")
if(NOT libraries)
    message(FATAL_ERROR "no library in ${LIBRARY_DIR}")
endif()
set(failures "")
foreach(file "${UNHOOKED}" ${libraries})
    names_in("${file}" found)
    foreach(variable ${VARIABLES})
        if(found MATCHES "${variable}")
            string(APPEND failures "${file} holds ${variable}\n")
        endif()
    endforeach()
endforeach()
if(HOOKED)
    names_in("${HOOKED}" found)
    foreach(variable ${VARIABLES})
        if(NOT found MATCHES "${variable}")
            string(APPEND failures "${HOOKED}, built with the hooks, does not hold ${variable}\n")
        endif()
    endforeach()
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH libraries count)
message(STATUS "${UNHOOKED} and ${count} libraries hold none of: ${VARIABLES}")
