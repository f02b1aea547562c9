# Who publishes Mapvale and how its release build is hardened. Included by the top-level
# CMakeLists.txt before any target is made, so that every target gets the same flags.

# The publisher's addresses: the home page, which the game opens now and then and the package
# metadata names, and the support address, which every error report and the package name.
# Without a web address the home page is the page the game ships beside itself (home.html),
# opened from the program's own folder; the package and its metadata then name no home page.
set(MAPVALE_HOME_PAGE "" CACHE STRING
    "The publisher's home page (http or https); empty for the page shipped with the game")
set(MAPVALE_SUPPORT_PLACEHOLDER "support@mapvale.example")
set(MAPVALE_SUPPORT_ADDRESS "${MAPVALE_SUPPORT_PLACEHOLDER}" CACHE STRING
    "The e-mail address for support, named in error reports")
# Both go into C++ string literals, XML, the desktop entry and the manual page unescaped, so
# only plain characters are taken.
if(MAPVALE_HOME_PAGE AND NOT MAPVALE_HOME_PAGE MATCHES "^https?://[A-Za-z0-9._~:/?#@!$+,;=%-]+$")
    message(FATAL_ERROR "MAPVALE_HOME_PAGE must be an http or https address without quotes, "
                        "spaces, '&' or '\\': '${MAPVALE_HOME_PAGE}'")
endif()
if(NOT MAPVALE_SUPPORT_ADDRESS MATCHES "^[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+$")
    message(FATAL_ERROR "MAPVALE_SUPPORT_ADDRESS must be a plain e-mail address: "
                        "'${MAPVALE_SUPPORT_ADDRESS}'")
endif()
# There is no real support address yet: an optimised build with the placeholder says so, and
# so does every package made from it (packaging/CMakeLists.txt).
set(MAPVALE_SUPPORT_WARNING
    "MAPVALE_SUPPORT_ADDRESS is the placeholder ${MAPVALE_SUPPORT_PLACEHOLDER}, which reaches "
    "nobody: error reports ask players to write to it. Set the publisher's real address "
    "(-DMAPVALE_SUPPORT_ADDRESS=...) before shipping this build.")
string(REPLACE ";" "" MAPVALE_SUPPORT_WARNING "${MAPVALE_SUPPORT_WARNING}")
if(MAPVALE_SUPPORT_ADDRESS STREQUAL MAPVALE_SUPPORT_PLACEHOLDER AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    message(WARNING "${MAPVALE_SUPPORT_WARNING}")
endif()

# The one name of the application on the desktop: its desktop entry, its AppStream component
# and the name its windows give the desktop, so that docks group them.
set(MAPVALE_APP_ID org.brackwin.mapvale)

# Hardening of every optimised build (the release build included): position-independent
# executables, read-only relocations resolved at start-up, checked buffer functions and
# stack protection. Left out of Debug builds and of builds made with a sanitizer, where
# these flags get in the sanitizer's way.
option(MAPVALE_HARDENING "Build optimised builds with hardening flags" ON)
if(MAPVALE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    add_compile_options("$<${optimised}:-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
    add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
    # Qt asks for -fPIC objects; the executables are linked position-independent.
    add_link_options("$<$<AND:${optimised},$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>:-pie>")
endif()
