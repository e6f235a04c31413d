# FindOpenCV: OpenCV 4 core, imgproc and imgcodecs.
#
# Prefers an installed OpenCVConfig.cmake. Debian's split packages
# (libopencv-{core,imgproc,imgcodecs}-dev) ship none, so otherwise the headers
# are found under opencv4/ and the three libraries by name.
#
# Provides the interface targets KorvaneOpenCV::OpenCV (core and imgproc, all
# the programs need) and KorvaneOpenCV::Codecs (imgcodecs, for the tests that
# write and read pictures the way OpenCV does), and sets OpenCV_FOUND.
# OpenCV's headers come in as system headers, so their deprecation warnings
# stay out of the project's build.

if(TARGET KorvaneOpenCV::OpenCV)
  set(OpenCV_FOUND TRUE)
  return()
endif()

find_package(OpenCV CONFIG QUIET COMPONENTS core imgproc imgcodecs)
if(OpenCV_FOUND)
  # Global, so every layer that links the imaging library can see them.
  set_target_properties(opencv_core opencv_imgproc opencv_imgcodecs PROPERTIES IMPORTED_GLOBAL TRUE)
  add_library(KorvaneOpenCV::OpenCV INTERFACE IMPORTED GLOBAL)
  target_link_libraries(KorvaneOpenCV::OpenCV INTERFACE opencv_core opencv_imgproc)
  add_library(KorvaneOpenCV::Codecs INTERFACE IMPORTED GLOBAL)
  target_link_libraries(KorvaneOpenCV::Codecs INTERFACE opencv_imgcodecs)
  return()
endif()

find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
set(_korvane_opencv_modules core imgproc imgcodecs)
set(_korvane_opencv_vars OpenCV_INCLUDE_DIR)
foreach(_module IN LISTS _korvane_opencv_modules)
  find_library(OpenCV_${_module}_LIBRARY NAMES opencv_${_module})
  list(APPEND _korvane_opencv_vars OpenCV_${_module}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCV REQUIRED_VARS ${_korvane_opencv_vars})

if(OpenCV_FOUND)
  add_library(KorvaneOpenCV::OpenCV INTERFACE IMPORTED GLOBAL)
  foreach(_module IN LISTS _korvane_opencv_modules)
    add_library(KorvaneOpenCV::${_module} UNKNOWN IMPORTED GLOBAL)
    # Includes of imported targets are system includes for their consumers.
    set_target_properties(KorvaneOpenCV::${_module} PROPERTIES
      IMPORTED_LOCATION "${OpenCV_${_module}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
  endforeach()
  target_link_libraries(KorvaneOpenCV::OpenCV INTERFACE KorvaneOpenCV::core KorvaneOpenCV::imgproc)
  add_library(KorvaneOpenCV::Codecs INTERFACE IMPORTED GLOBAL)
  target_link_libraries(KorvaneOpenCV::Codecs INTERFACE KorvaneOpenCV::imgcodecs)
  set(OpenCV_INCLUDE_DIRS "${OpenCV_INCLUDE_DIR}")
endif()
mark_as_advanced(${_korvane_opencv_vars})
unset(_korvane_opencv_vars)
unset(_korvane_opencv_modules)
