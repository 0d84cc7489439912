#pragma once

#include <QString>

// Messages of the listing that the program keeps enciphered.
QString NoAddressMessage();
QString NotArchiveMessage();
QString NoBlogIdMessage();
QString BlogUnreachableMessage();
