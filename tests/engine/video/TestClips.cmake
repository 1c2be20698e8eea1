# Small video files the video tests decode, made by the ffmpeg command line. Every frame is one
# solid colour that spells its number in base 4 (red, green, blue: 0, 85, 170 or 255), with a
# 440 Hz tone beside it.
find_program(FFMPEG_EXECUTABLE ffmpeg REQUIRED)
set(PINYIN_TEST_MEDIA_DIR ${CMAKE_BINARY_DIR}/testmedia)
set(pinyin_count_picture
  "color=c=black:s=160x120:r=25:d=2,format=rgb24,geq=r='85*mod(N\\,4)':g='85*mod(floor(N/4)\\,4)':b='85*mod(floor(N/16)\\,4)'")
set(pinyin_count_sound "sine=frequency=440:duration=2")
add_custom_command(OUTPUT ${PINYIN_TEST_MEDIA_DIR}/count.webm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PINYIN_TEST_MEDIA_DIR}
  COMMAND ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y -f lavfi -i ${pinyin_count_picture}
    -f lavfi -i ${pinyin_count_sound} -c:v libvpx-vp9 -pix_fmt yuv420p -crf 20 -b:v 0 -g 10
    -deadline realtime -cpu-used 8 -c:a libopus -shortest ${PINYIN_TEST_MEDIA_DIR}/count.webm
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  VERBATIM)
add_custom_command(OUTPUT ${PINYIN_TEST_MEDIA_DIR}/count.mp4
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PINYIN_TEST_MEDIA_DIR}
  COMMAND ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y -f lavfi -i ${pinyin_count_picture}
    -f lavfi -i ${pinyin_count_sound} -c:v libx264 -pix_fmt yuv420p -g 10 -c:a aac -shortest
    ${PINYIN_TEST_MEDIA_DIR}/count.mp4
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  VERBATIM)
# 30 fps: WebM rounds frame times to milliseconds.
string(REPLACE "r=25:d=2" "r=30:d=1.5" pinyin_count30_picture "${pinyin_count_picture}")
add_custom_command(OUTPUT ${PINYIN_TEST_MEDIA_DIR}/count30.webm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PINYIN_TEST_MEDIA_DIR}
  COMMAND ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y -f lavfi -i ${pinyin_count30_picture}
    -c:v libvpx-vp9 -pix_fmt yuv420p -crf 20 -b:v 0 -g 10 -deadline realtime -cpu-used 8
    ${PINYIN_TEST_MEDIA_DIR}/count30.webm
  DEPENDS ${CMAKE_CURRENT_LIST_FILE}
  VERBATIM)
add_custom_target(pinyin_test_clips DEPENDS ${PINYIN_TEST_MEDIA_DIR}/count.webm ${PINYIN_TEST_MEDIA_DIR}/count.mp4
  ${PINYIN_TEST_MEDIA_DIR}/count30.webm)
add_dependencies(engine_tests pinyin_test_clips)
