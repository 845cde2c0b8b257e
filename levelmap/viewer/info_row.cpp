// Row 24's notices: collected, then dropped by rank until they fit.
#include "info_row.h"

#include <cstdarg>

void addNotice(Notices& notices, int rank, const char* format, ...) {
  if (notices.count >= noticeCapacity) return;
  Notice& notice = notices.list[notices.count++];
  notice.rank = rank;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(notice.text, sizeof notice.text, format, arguments);
  va_end(arguments);
}

void joinNotices(const Notices& notices, char* text, int width) {
  bool kept[noticeCapacity];
  for (bool& keep : kept) keep = true;
  const int count = notices.count;
  for (int dropped = 0;; ++dropped) {
    text[0] = '\0';
    int length = 0;
    bool cut = false;  // longer than the row: length no longer tells how much
    for (int i = 0; i < count; ++i) {
      if (!kept[i]) continue;
      // 0xB3 is │ in the screen's code page.
      length += std::snprintf(text + length, static_cast<std::size_t>(infoLength + 1 - length),
                              "%s%s", length > 0 ? " \xB3 " : "", notices.list[i].text);
      // Past the row's length: the rest is written nowhere, and the notices do not fit.
      if (length > infoLength) length = infoLength + 1;
    }
    if ((!cut && length <= width) || dropped + 1 >= count) break;
    int highest = -1;
    for (int i = 0; i < count; ++i)
      if (kept[i] && (highest < 0 || notices.list[i].rank > notices.list[highest].rank))
        highest = i;
    kept[highest] = false;
  }
  text[width] = '\0';
}
