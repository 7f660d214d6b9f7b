/*
 * Checks the place lookup piece by piece and then as a whole: the search address, the language
 * header, the reading of replies, and complete requests over HTTPS. For a complete request a local
 * stub is started with a prepared reply, its address and certificate go into the setup, and the
 * request it received is read back afterwards. Outcomes come back as a PlaceLookUp value, and a
 * refused reply leaves the name in the caller's PlaceFound alone.
 */
#include "environment/lookupplace.h"

#include <gtest/gtest.h>

#include "platform/testing/httpsstub.h"

namespace caldrix {
namespace {

using platform::testkit::HttpsStub;

TEST(LookUpPlaceTest, TheQueryIsEscapedIntoTheSearchPath) {
  EXPECT_EQ(PlaceLookUpUrl("https://geo.example/", "Tom & Jerry #1"),
            "https://geo.example/search?format=json&limit=1&addressdetails=0&extratags=0&q="
            "Tom%20%26%20Jerry%20%231");
  // The server address may end with a slash or not; one slash precedes "search" either way.
  // Escaping works on UTF-8 bytes, so ň becomes the two escapes %C5%88.
  EXPECT_EQ(PlaceLookUpUrl("https://geo.example", "Plzeň"),
            "https://geo.example/search?format=json&limit=1&addressdetails=0&extratags=0&q="
            "Plze%C5%88");
}

TEST(LookUpPlaceTest, LanguageHeader) {
  EXPECT_EQ(PlaceLookUpLanguageHeader("cs"), "Accept-Language: cs,en;q=0.9");
  // Spaces are trimmed and English is recognised in either case, so it gets no second English
  // entry as a fallback.
  EXPECT_EQ(PlaceLookUpLanguageHeader(" EN "), "Accept-Language: EN");
  EXPECT_EQ(PlaceLookUpLanguageHeader(""), "");
}

TEST(LookUpPlaceTest, RepliesAreReadAndRangeChecked) {
  struct Case {
    const char* body;
    PlaceLookUp result;
    double lat, lon;
    const char* name;
  };
  // Coordinates may be strings or numbers, in an array or a bare object, and the limits themselves
  // (90, -180) are accepted. The whole text must be a finite number, so "12abc" and "nan" fail. In
  // the name, control characters are dropped but CR and LF each become a space, hence the two
  // spaces in "Brno  CZ".
  const Case cases[] = {
      {R"([{"lat":"50.0875","lon":"14.4214","display_name":"Praha, \"Česko\""}])",
       PlaceLookUp::kFound, 50.0875, 14.4214, "Praha, \"Česko\""},
      {R"([{"lat":-33.86,"lon":151.2}])", PlaceLookUp::kFound, -33.86, 151.2, ""},
      // Nothing of the reply may break the design's line that keeps the name.
      {R"([{"lat":"1","lon":"2","display_name":"Br\u0000no\r\nCZ\u0007"}])", PlaceLookUp::kFound, 1,
       2, "Brno  CZ"},
      {R"({"lat":"90","lon":"-180"})", PlaceLookUp::kFound, 90, -180, ""},
      {R"([{"lat":"x","lon":"14"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {R"([{"lat":"12abc","lon":"14"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {R"([{"lat":"91","lon":"14"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {R"([{"lat":"10","lon":"-180.5"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {R"([{"lat":"nan","lon":"1"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {R"([{"lat":"10"}])", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {"[]", PlaceLookUp::kNoCoordinates, 0, 0, ""},
      {"<html>error</html>", PlaceLookUp::kNoCoordinates, 0, 0, ""},
  };
  for (const Case& c : cases) {
    PlaceFound found;
    // A marker that tells a name left alone from one cleared; a found place without a name must
    // replace it with an empty one.
    found.displayName = "untouched";
    EXPECT_EQ(ReadPlaceReply(c.body, found), c.result) << c.body;
    if (c.result != PlaceLookUp::kFound) {
      EXPECT_EQ(found.displayName, "untouched") << c.body;
      continue;
    }
    EXPECT_DOUBLE_EQ(found.latitude, c.lat) << c.body;
    EXPECT_DOUBLE_EQ(found.longitude, c.lon) << c.body;
    EXPECT_EQ(found.displayName, c.name) << c.body;
  }
}

TEST(LookUpPlaceTest, AgainstALocalServer) {
  struct Case {
    std::string reply;
    PlaceLookUp result;
  };
  // The 503 reply carries usable coordinates, so its status alone must decide. The long reply is a
  // valid empty array, which would give kNoCoordinates if it were read; its length makes it
  // kNoConnection.
  const Case cases[] = {
      {HttpsStub::Reply("200 OK", R"([{"lat":"50","lon":"14","display_name":"Praha"}])"),
       PlaceLookUp::kFound},
      {HttpsStub::Reply("503 Service Unavailable", R"([{"lat":"50","lon":"14"}])"),
       PlaceLookUp::kNoConnection},
      {HttpsStub::Reply("200 OK", "not json"), PlaceLookUp::kNoCoordinates},
      {HttpsStub::Reply("200 OK", "[" + std::string(1100000, ' ') + "]"),
       PlaceLookUp::kNoConnection},
  };
  for (const Case& c : cases) {
    HttpsStub stub(c.reply);
    PlaceLookUpSetup setup;
    setup.server = stub.url();
    setup.language = "cs";
    setup.timeoutSeconds = 5;
    setup.trustedCertificatePem = stub.certificatePem();
    PlaceFound found;
    // Only the start of the reply is printed on failure, which keeps the reply of over a million
    // characters out of the log.
    EXPECT_EQ(LookUpPlace("Praha & okolí #2", setup, found), c.result) << c.reply.substr(0, 40);
    if (c.result == PlaceLookUp::kFound) {
      EXPECT_EQ(found.displayName, "Praha");
      const std::string request = stub.LastRequest();
      EXPECT_NE(request.find("GET /search?format=json&limit=1&addressdetails=0&extratags=0&q="
                             "Praha%20%26%20okol%C3%AD%20%232 HTTP"),
                std::string::npos)
          << request;
      EXPECT_NE(request.find("User-Agent: LocationFinder/1.0"), std::string::npos);
      EXPECT_NE(request.find("Accept-Language: cs,en;q=0.9"), std::string::npos);
    }
  }
}

TEST(LookUpPlaceTest, NoServerConfiguredIsNoConnection) {
  PlaceFound found;
  EXPECT_EQ(LookUpPlace("Praha", PlaceLookUpSetup{}, found), PlaceLookUp::kNoConnection);
}

}  // namespace
}  // namespace caldrix
