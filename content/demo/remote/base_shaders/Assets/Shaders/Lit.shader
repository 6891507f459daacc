// The demo's lit shader: its source, as the render layer compiles it.
Shader "Lit" { Properties { _Color ("Color", Color) = (1,1,1,1) _MainTex ("Texture", 2D) = "white" {} } }
