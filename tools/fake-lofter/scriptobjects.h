#pragma once

#include <QJsonValue>

#include <string>
#include <vector>

namespace fakelofter {

// JSON values written as the remote-call layer's script writes the objects it returns: each
// object "var sN={};" and each array "var sN=[];" followed by its assignments ("sN.key=VALUE;",
// "sN[i]=VALUE;"), a value being a number, true, false, null, a string literal or a reference to
// another variable. Like the service's, the objects an object holds are declared after it, so
// that its references point forward; an object equal to one already declared is that one.
class ScriptObjects {
  public:
    // The value as the script names it: a literal, or for an object or array its variable, whose
    // declaration the next take() gives.
    std::string reference(const QJsonValue& value);

    // The declarations and assignments of the variables named since the last take, and of those
    // they name in turn.
    std::string take();

  private:
    std::vector<QJsonValue> variables_; // sN is variables_[N]
    std::size_t declared_ = 0;
};

} // namespace fakelofter
