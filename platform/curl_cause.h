#pragma once

#include <QString>

namespace repquib {

// Why a transfer of libcurl failed, in the user's words: the cause of its result code (a CURLcode),
// and the server's last reply when it refused something ("resposta 426 do servidor"; 0 for
// none). The library's own texts are English and are never shown.
QString curlCauseText(int code, long serverReply = 0);

} // namespace repquib
