#pragma once
// A label print request for a pallet sent straight to a print server over TCP, as an
// alternative to queuing a report job. Settings: "Ostrel.ini" beside the program, section
// "Printing": ServerIP (else the local address), ServerPort (else 399), PrinterName.

#include <memory>
#include <string>

#include "platform/os/socket_client.h"

namespace ostrel::intake {

class clsPrintRequest {
public:
    // How long the connect and the wait for the server's answer may each take.
    int TimeoutMs = 10000;

    // Sends the request and waits for the answer. True when the server answered "OK" (the
    // connection is then closed). A refused connection or no answer in time closes the socket
    // and gives false. Any other answer leaves the connection open, as the server may still
    // answer; a request while it is open sends nothing and gives false.
    bool SendPrintRequest(double PalletID, const std::string& reportName);

    // The socket, for callers that look at its state.
    os::SocketClient* Client() { return client_.get(); }

private:
    bool AwaitReply();
    std::unique_ptr<os::SocketClient> client_;
};

// The request text: fields separated by "|", ending with character 26.
std::string PrintRequestMessage(const std::string& printerName, const std::string& reportName, double palletID);

}  // namespace ostrel::intake
