# The project's targets run moc through cmake/moc_own_headers.sh.in: it leaves out the include
# folders outside the project, whose headers moc otherwise reads for each of the project's classes
# (three quarters of a second each, in each of the builds CI makes).

include(${CMAKE_CURRENT_LIST_DIR}/TargetsBelow.cmake)

function(repquib_moc_own_headers)
  get_target_property(REPQUIB_QT_MOC Qt6::moc LOCATION)
  set(wrapper "${CMAKE_BINARY_DIR}/moc-own-headers")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moc_own_headers.sh.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  repquib_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
    endif()
  endforeach()
endfunction()
