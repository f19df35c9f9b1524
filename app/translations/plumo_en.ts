<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English is the texts' own language: nothing to translate. Loaded all
     the same, so that a language listed after English does not replace it. -->
<TS version="2.1" language="en">
</TS>
