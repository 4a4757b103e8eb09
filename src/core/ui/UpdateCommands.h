#pragma once

class TForm_Main;

namespace net {
class BackgroundTransfer;
}

// 在线升级: the check and, for a newer version, the installer's download run off the
// window's thread behind the progress window, whose 取消 stops them.
void RunUpdateCommand(TForm_Main& main);

// The silent check at start, on `transfer`; only a newer version is worth a word. The owner
// stops the transfer at exit, which ends it whatever the server does.
void StartSilentUpdateCheck(TForm_Main& main, net::BackgroundTransfer& transfer);
