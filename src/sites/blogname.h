#pragma once

#include <QString>

struct AppState;
class JobWindow;

// The blog's name on the service ("name" of name.lofter.com) as its archive page writes it in
// the data its script starts from; empty when the page names none.
QString BlogNameInArchivePage(const QString& page);

// The blog's domain as the interface names blogs (AppBlogDomain). An address that does not give
// the blog's name (a domain of the blog's own, a stand-in's root) is asked: its archive page,
// else the first reply of its archive call. Empty when neither names the blog.
QString LookUpBlogDomain(const QString& blogAddress, const QString& apiBase, AppState& state,
                         JobWindow& window);
