#pragma once

#include <string>
#include <vector>

// Holds the values of the remote configuration document: hint texts, failure titles and
// descriptions, tutorial lines, the share text and link, the ads switch, the tutorial loop
// index and the advertising weights. A document is checked as a whole before anything of
// it is applied, so the values are always those of one complete document (or the initial
// ones before any).
class jsonManager {
public:
    static constexpr const char* kInitJsonKey = "init_json";
    static constexpr const char* kLocalSaveKey = "local_save";
    // Asked of the configuration host.
    static constexpr const char* kDocumentPath = "/tavrel/json/android.json";

    // Where the values in use came from.
    enum class Source {
        None,
        Download,
        Stored
    };

    // The offer-wall and interstitial weights, handed on to the advertising.
    struct AdWeights {
        int amoad = 0;
        int adcrops = 0;
        int wallMtburn = 0;
        int nend = 0;
        int imobile = 0;
        int popMtburn = 0;
    };

    static jsonManager* shareJsonManager();

    // Loads the stored copy ("init_json"); false when there is none or it is not a valid
    // document, in which case nothing changes.
    bool loadJson(Source origin = Source::Stored);
    // Replaces every value when the text is a valid document and marks the configuration as
    // loaded ("local_save"); otherwise changes nothing and returns false.
    bool load(const char* text, Source origin = Source::Stored);
    // Whether the text is a complete document: every required key with its JSON type,
    // arrays holding strings only, numbers finite and within the int range once cut, every
    // text within its key's length (share text 500 characters, link 2048, hint, description
    // and tutorial line 200, title 40), valid UTF-8 and nested no deeper than 64 levels.
    static bool isValidDocument(const std::string& text);

    // The host the document is fetched from ("https://host", "http://host:port" or a
    // file:// folder); by default the bundled document's folder in the content root.
    void setConfigurationHost(const std::string& host);
    std::string configurationHost() const;
    std::string documentUrl() const;
    // Whether a downloaded document is stored as the copy a later start falls back to when
    // its own download fails (default yes). A host chosen by whoever wrote a link is trusted
    // for one visit only, so its document is applied and not stored.
    void setKeepsDownloadedDocument(bool keeps) { keepsDownloadedDocument_ = keeps; }
    bool keepsDownloadedDocument() const { return keepsDownloadedDocument_; }

    Source source() const { return source_; }
    const std::string& shareText() const { return shareText_; }
    const std::string& shareUrl() const { return shareUrl_; }
    // The ads switch of the applied document, kept by AdManager.
    bool adsEnabled() const;
    int tutorialLoopIndex() const { return tutorialLoopIndex_; }
    const AdWeights& adWeights() const { return adWeights_; }
    const std::vector<std::string>& hints() const { return hints_; }
    const std::vector<std::string>& failTitles() const { return failTitles_; }
    const std::vector<std::string>& failDescs() const { return failDescs_; }
    const std::vector<std::string>& tutorials() const { return tutorials_; }

    // List entries by index; an index outside the list gives an empty text.
    std::string hintText(int index) const;
    std::string tutorialLine(int index) const;
    // The title and description of failure pattern n (entry n - 1).
    std::string failTitle(int patternNo) const;
    std::string failDesc(int patternNo) const;

private:
    struct Values;

    jsonManager() = default;
    void apply(Values&& values, Source origin);

    Source source_ = Source::None;
    bool keepsDownloadedDocument_ = true;
    std::string shareText_;
    std::string shareUrl_;
    int tutorialLoopIndex_ = 0;
    std::vector<std::string> hints_;
    std::vector<std::string> failTitles_;
    std::vector<std::string> failDescs_;
    std::vector<std::string> tutorials_;
    AdWeights adWeights_;
    std::string host_;
};
