# The Qt, standard and GoogleTest headers nearly every source includes, compiled once per build and
# shared by every target that uses the Qt widgets: each target's batch and its moc sources otherwise
# parse them again, a large part of a build that compiles the product three times (the tests', the
# sanitizers' and the optimised one).
#
# A target shares the headers of one of two donors, which compile them with the flags every target
# of the build has: the program's (Qt) and the tests' (Qt and GoogleTest). Targets that link no Qt
# widgets, or compile with options of their own (the preloaded probes), keep to their own includes.

include(${CMAKE_CURRENT_LIST_DIR}/TargetsBelow.cmake)

set(REPQUIB_PCH_HEADERS
  <QApplication> <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QKeyEvent> <QLabel> <QLineEdit> <QList> <QObject> <QPushButton> <QRegularExpression> <QSet> <QString>
  <QStringList> <QTableView> <QTimer> <QVariant> <QWidget>
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <stdexcept> <utility> <vector>)

# The donors: empty sources compiled with the shared headers.
function(repquib_add_pch_donor name)
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The headers of ${name} are compiled with this empty source.\n")
  add_library(${name} OBJECT "${source}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# Whether `target` links a library named `library` (Qt6::Widgets, GTest::gtest), directly or through
# the project's own libraries.
function(repquib_links target library result)
  string(MAKE_C_IDENTIFIER "${target}_${library}" key)
  get_property(known GLOBAL PROPERTY REPQUIB_LINKS_${key} SET)
  if(known)
    get_property(value GLOBAL PROPERTY REPQUIB_LINKS_${key})
    set(${result} ${value} PARENT_SCOPE)
    return()
  endif()
  set(value FALSE)
  set(links)
  foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(linked ${target} ${property})
    if(linked)
      list(APPEND links ${linked})
    endif()
  endforeach()
  foreach(link IN LISTS links)
    if(link STREQUAL library)
      set(value TRUE)
    elseif(TARGET ${link} AND link MATCHES "^repquib")
      repquib_links(${link} ${library} value)
    endif()
    if(value)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY REPQUIB_LINKS_${key} ${value})
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# Shares the donors' headers with every target of the project that uses the Qt widgets.
function(repquib_share_precompiled_headers)
  repquib_add_pch_donor(repquib_pch Qt6::Widgets)
  target_precompile_headers(repquib_pch PRIVATE ${REPQUIB_PCH_HEADERS})
  set(donors repquib_pch)
  if(TARGET GTest::gtest)
    repquib_add_pch_donor(repquib_test_pch Qt6::Widgets GTest::gtest)
    target_precompile_headers(repquib_test_pch PRIVATE ${REPQUIB_PCH_HEADERS} <gtest/gtest.h>)
    if(REPQUIB_UNOPTIMISED_TESTS)
      # As the tests' own code compiles (tests/CMakeLists.txt): headers compiled with other
      # optimisation would not load.
      target_compile_options(repquib_test_pch PRIVATE -O0)
    endif()
    list(APPEND donors repquib_test_pch)
  endif()
  repquib_targets_below(${PROJECT_SOURCE_DIR} targets)
  get_property(shared_options DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target IN_LIST donors OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # Options of its own (the preloaded probes build without exceptions) would not load the donors'.
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(REMOVE_ITEM options ${shared_options})
    if(options)
      continue()
    endif()
    repquib_links(${target} Qt6::Widgets widgets)
    if(NOT widgets)
      continue()
    endif()
    repquib_links(${target} GTest::gtest tests)
    # The tests' helper programs that link no GoogleTest compile as the tests do, which the
    # program's donor does not when the tests compile unoptimised: they keep to their own includes.
    get_target_property(source_dir ${target} SOURCE_DIR)
    string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/tests/" below_tests)
    if(NOT tests AND below_tests EQUAL 0 AND REPQUIB_UNOPTIMISED_TESTS)
      continue()
    endif()
    if(tests AND TARGET repquib_test_pch)
      target_precompile_headers(${target} REUSE_FROM repquib_test_pch)
      # A test program's moc source is all but empty (its sources declare no Qt objects): loading
      # the headers would cost it more than they save.
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    else()
      target_precompile_headers(${target} REUSE_FROM repquib_pch)
    endif()
  endforeach()
endfunction()
