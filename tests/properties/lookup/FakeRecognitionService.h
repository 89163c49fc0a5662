#pragma once
// The recognition service's stand-in (fake_recognition.py) for the tests of
// its client and of the CD nodes and windows that use it: a plan of answers,
// the log of the requests it received, and the settings that point the
// program's clients at it.

#include "properties/lookup/RoviClient.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/properties/lookup/RequestLog.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/image.h>

#include <memory>
#include <vector>

namespace test {

// Client ids the tests configure: 80 hexadecimal characters each.
inline wxString TestClientId(char digit)
{
    return wxString(digit, 80);
}

class FakeRecognitionService
{
public:
    FakeRecognitionService()
        : m_plan(m_dir.File(wxS("plan.json"))),
          m_log(m_dir.File(wxS("requests.jsonl"))),
          m_cover(m_dir.File(wxS("cover.jpg"))),
          m_cover250(m_dir.File(wxS("cover250.jpg"))),
          m_server(Args(), false)
    {
    }

    bool IsRunning() const { return m_server.IsRunning(); }
    // "127.0.0.1:<port>"
    wxString Address() const { return wxString::Format(wxS("127.0.0.1:%d"), m_server.GetPort()); }
    wxString CoverBase() const { return m_server.Url(""); }

    // The covers served: at250 for the addresses of 250-pixel covers.
    void SetCovers(const wxImage& at75, const wxImage& at250) const
    {
        at75.SaveFile(m_cover, wxBITMAP_TYPE_JPEG);
        at250.SaveFile(m_cover250, wxBITMAP_TYPE_JPEG);
    }

    // The plan as fake_recognition.py describes it.
    void SetPlan(const wxString& json) const { wxFFile(m_plan, wxS("w")).Write(json, wxConvUTF8); }

    // Points the clients at this service: lookup and covers, the three
    // client ids ("1…", "2…" and "3…" for LC, PR and the others).
    void Configure(wxConfigBase& config) const
    {
        config.Write(wxS("/ServiceURLs/RecognitionLookup"), Address());
        config.Write(wxS("/ServiceURLs/CoverImages"), CoverBase());
        config.Write(wxS("/APIKeys/RecognitionClientLC"), TestClientId('1'));
        config.Write(wxS("/APIKeys/RecognitionClientPR"), TestClientId('2'));
        config.Write(wxS("/APIKeys/RecognitionClient"), TestClientId('3'));
    }

    // Configure, as a registered device: with the id a registration stores
    // the clients ask without registering first.
    void ConfigureRegistered(wxConfigBase& config) const
    {
        Configure(config);
        wxFFile(RoviClient::GetDeviceIdPath(), wxS("wb")).Write("0123456789abcdef", 16);
    }

    // Forgets the registration, as on a device that never registered.
    static void RemoveDeviceId() { wxRemoveFile(RoviClient::GetDeviceIdPath()); }

    // The requests received so far, oldest first.
    std::vector<std::unique_ptr<JsonValue>> Requests() const
    {
        return ReadRequestLog(m_log);
    }

    // The requests of one type ("R", "X", "I", "C", "S", "HTTP").
    std::vector<std::unique_ptr<JsonValue>> RequestsOfType(const wxString& type) const
    {
        std::vector<std::unique_ptr<JsonValue>> all = Requests(), chosen;
        for (auto& request : all)
            if (Type(*request) == type)
                chosen.push_back(std::move(request));
        return chosen;
    }

    bool WaitForRequests(size_t count, int timeoutMs = 10000) const
    {
        return PumpUntil([&] { return Requests().size() >= count; }, timeoutMs);
    }

    static wxString Type(const JsonValue& request)
    {
        const JsonValue* type = FindJsonMember(request.GetObject(), wxS("type"));
        return type ? type->GetString() : wxString();
    }

    // The values of a field of a request (or of a nested field's object).
    static const JsonValue::Array& Field(const JsonValue& request, const wxString& tag)
    {
        static const JsonValue::Array none;
        const JsonValue* fields = FindJsonMember(request.GetObject(), wxS("fields"));
        const JsonValue::Object& object = fields ? fields->GetObject() : request.GetObject();
        const JsonValue* values = FindJsonMember(object, tag);
        return values ? values->GetArray() : none;
    }

    static wxString Text(const JsonValue& request, const wxString& tag)
    {
        const JsonValue::Array& values = Field(request, tag);
        return values.empty() ? wxString() : values[0]->GetString();
    }

    // The path of a cover request.
    static wxString Path(const JsonValue& request)
    {
        const JsonValue* path = FindJsonMember(request.GetObject(), wxS("path"));
        return path ? path->GetString() : wxString();
    }

    static int Number(const JsonValue& request, const wxString& tag)
    {
        const JsonValue::Array& values = Field(request, tag);
        return values.empty() ? -1 : static_cast<int>(values[0]->GetNumber());
    }

private:
    std::vector<std::string> Args()
    {
        wxImage(16, 16).SaveFile(m_cover, wxBITMAP_TYPE_JPEG);
        wxImage(16, 16).SaveFile(m_cover250, wxBITMAP_TYPE_JPEG);
        SetPlan(wxS("{}"));
        return {"python3", std::string((SourceDir() + wxS("/tests/properties/lookup/fake_recognition.py")).fn_str()),
                "--plan", std::string(m_plan.fn_str()), "--log", std::string(m_log.fn_str()),
                "--cover", std::string(m_cover.fn_str()), "--cover250", std::string(m_cover250.fn_str())};
    }

    TempDir m_dir;
    wxString m_plan, m_log, m_cover, m_cover250;
    LoopbackServer m_server;
};

} // namespace test
