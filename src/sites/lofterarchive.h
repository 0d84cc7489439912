#pragma once

#include <QString>

struct AppState;
class JobWindow;

// Reads the blog's archive and adds one album per post. blogAddress ends with a separator.
void ListLofterArchive(const QString& blogAddress, AppState& state, JobWindow& window);
