// The standard descriptors, made safe before the program opens anything.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform.h"

void openStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Opened the wrong way round, so that its use still fails as on a closed descriptor (a map
    // sent to a closed standard output is a write error, not lost in /dev/null). The lowest free
    // descriptor is this one, the ones below being open already.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}
