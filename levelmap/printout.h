// The printout: the whole map as a picture of characters, under a header, ending the page.
#pragma once

// Sends the current level's printout to the printer and puts it on the device.
void printMap();
