/*
 * Sends one label request over a socket and waits for the reply. The socket object is created on
 * the first request and kept, and its state decides whether another request may start.
 */
#include "stations/intake/cls_print_request.h"

#include <cstdlib>

#include "foundation/values/variant.h"
#include "platform/os/files.h"
#include "platform/os/ini_file.h"

namespace ostrel::intake {

// Pallet 42 on printer P1 with report R1 gives "OSTREL_UNIT|PrintLabel|P1|R1|PalletID=42" and then
// the end character.
std::string PrintRequestMessage(const std::string& printerName, const std::string& reportName, double palletID) {
    return "OSTREL_UNIT|PrintLabel|" + printerName + "|" + reportName + "|PalletID=" + Variant(palletID).ToText() +
           std::string(1, static_cast<char>(26));
}

bool clsPrintRequest::SendPrintRequest(double PalletID, const std::string& reportName) {
    if (!client_) client_ = std::make_unique<os::SocketClient>();
    // An earlier reply other than "OK" leaves the socket open, so requests stop here until it is
    // closed, which a caller can do through Client().
    if (client_->State() != os::SocketClient::kClosed) return false;

    const std::string ini = os::BesideProgram("Ostrel.ini");
    std::string address = os::ReadINIString("Printing", "ServerIP", "", ini);
    std::string port = os::ReadINIString("Printing", "ServerPort", "", ini);
    const std::string printer = os::ReadINIString("Printing", "PrinterName", "", ini);
    if (address.empty()) address = client_->LocalIP();
    if (port.empty()) port = "399";

    if (!client_->Connect(address, std::atoi(port.c_str()), TimeoutMs)) {
        // Closing after a failure brings the socket back to the state that the check above
        // demands, so the next request can try again.
        client_->CloseSck();
        return false;
    }
    if (!client_->SendData(PrintRequestMessage(printer, reportName, PalletID))) {
        client_->CloseSck();
        return false;
    }
    return AwaitReply();
}

bool clsPrintRequest::AwaitReply() {
    const std::optional<std::string> reply = client_->GetData(TimeoutMs);
    if (!reply) {
        client_->CloseSck();  // no answer in time, or the server hung up
        return false;
    }
    // The comparison is exact: "OK" with anything added to it counts as another answer.
    if (*reply != "OK") return false;
    client_->CloseSck();
    return true;
}

}  // namespace ostrel::intake
